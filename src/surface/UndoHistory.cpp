// TDesignHistory: snapshots of the design written with the object stream, steps on a QUndoStack, and restoring a
// snapshot by re-reading only the objects that differ.
#include "surface/UndoHistory.h"

#include "files/ClassRegistry.h"
#include "files/ObjectStream.h"
#include "files/Stream.h"
#include "objects/KGraphc.h"
#include "platform/Messages.h"
#include "surface/Kbasepnl.h"

#include <QApplication>
#include <QBuffer>
#include <QMultiHash>
#include <QScopeGuard>
#include <QSet>
#include <QUndoCommand>

#include <algorithm>
#include <memory>

namespace qm {

namespace {

// What one step holds; shared between the command on the stack and any rebuilt copy of it.
struct StepData {
    TDesignState before;
    TDesignState after;
    QList<QByteArray> selectedAfter; // records of the objects selected when the step was taken
    quint64 serial = 0;              // the user action that made it
    bool named = false;              // a command named it; unnamed follow-up changes of its action join it
    qint64 bytes = 0;
};

// The bytes a step adds to the history: the records of its after-state not shared with its before-state, and
// the two lists.
qint64 StepBytes(const StepData &d)
{
    QSet<const char *> shared;
    for (const QByteArray &r : d.before.Records)
        shared.insert(r.constData());
    qint64 bytes = static_cast<qint64>(sizeof(StepData))
        + static_cast<qint64>(d.before.Records.size() + d.after.Records.size()) * (sizeof(QByteArray) + sizeof(TRect));
    for (const QByteArray &r : d.after.Records)
        if (!shared.contains(r.constData()))
            bytes += r.size();
    return bytes;
}

// The object's own top-level bounds replaced by its zoom-1.0 bounds while the panel is zoomed.
std::optional<QVariant> UnzoomedBoundsValue(const QObject *object, const QMetaProperty &p)
{
    const auto *g = static_cast<const TKGraphicControl *>(object);
    if (g->ScaleFactor() == 1.0f)
        return std::nullopt;
    const TRect b = g->UnzoomedBounds();
    const char *name = p.name();
    if (qstrcmp(name, "Left") == 0)
        return QVariant(b.Left);
    if (qstrcmp(name, "Top") == 0)
        return QVariant(b.Top);
    if (qstrcmp(name, "Width") == 0)
        return QVariant(b.width());
    if (qstrcmp(name, "Height") == 0)
        return QVariant(b.height());
    return std::nullopt;
}

} // namespace

// One step on the stack: undo and redo put the panel in the before- and after-state.
class TDesignStep : public QUndoCommand {
public:
    TDesignStep(TDesignHistory &history, std::shared_ptr<StepData> data, const QString &name)
        : QUndoCommand(name), history_(history), data_(std::move(data))
    {
    }

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const TDesignStep *>(other);
        // only changes that follow within the same user action without a command of their own (an object
        // fitting itself to its new text) join a step
        if (history_.replaying_ || next->data_->serial != data_->serial || next->data_->named)
            return false;
        auto merged = std::make_shared<StepData>(*data_);
        merged->after = next->data_->after;
        merged->selectedAfter = next->data_->selectedAfter;
        merged->bytes = StepBytes(*merged);
        data_ = std::move(merged);
        setObsolete(data_->before == data_->after);
        return true;
    }
    void undo() override
    {
        if (!history_.replaying_)
            history_.Apply(data_->before, data_->selectedAfter);
    }
    void redo() override
    {
        // the first redo is the push: the change has already been made
        if (std::exchange(pushed_, false) || history_.replaying_)
            return;
        history_.Apply(data_->after, data_->selectedAfter);
    }

    const std::shared_ptr<StepData> &Data() const { return data_; }

private:
    TDesignHistory &history_;
    std::shared_ptr<StepData> data_;
    bool pushed_ = true;
};

QByteArray TDesignState::FileBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TWriter w(&buffer);
    w.WriteListBegin();
    for (const QByteArray &r : Records)
        w.Write(r.constData(), r.size());
    w.WriteListEnd();
    w.WriteListBegin();
    WriteLayoutFields(w, CutLayoutTexts(Layout));
    w.WriteListEnd();
    w.FlushBuffer();
    return bytes;
}

TDesignHistory::TDesignHistory(TKBasePanel &panel, QObject *owner) : panel_(panel), owner_(owner)
{
    stack_.setUndoLimit(kStepLimit);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { TryCapture(false); });
}

TDesignHistory::~TDesignHistory()
{
    // the commands reach back into the history while the stack goes
    replaying_ = true;
    stack_.clear();
}

TDesignState TDesignHistory::Snapshot() const
{
    TDesignState s;
    if (CurrentLayout)
        s.Layout = CurrentLayout();
    const QList<TKGraphicControl *> objects = panel_.Objects();
    s.Records.reserve(objects.size());
    s.Bounds.reserve(objects.size());
    QByteArray all;
    QBuffer buffer(&all);
    buffer.open(QIODevice::WriteOnly);
    TWriter w(&buffer);
    const PropertyValueSource unzoomed = UnzoomedBoundsValue;
    // an unchanged object shares the record the history already holds
    QMultiHash<QByteArray, int> held;
    bool heldBuilt = false;
    const QList<QByteArray> &was = current_.Records;
    for (int i = 0; i < objects.size(); ++i) {
        const qint64 start = buffer.pos();
        WriteRootObject(w, objects[i], unzoomed);
        w.FlushBuffer();
        QByteArray record = all.mid(start, buffer.pos() - start);
        if (i < was.size() && was[i] == record) {
            record = was[i];
        } else {
            if (!heldBuilt) {
                for (int k = 0; k < was.size(); ++k)
                    held.insert(was[k], k);
                heldBuilt = true;
            }
            const auto it = held.constFind(record);
            if (it != held.constEnd())
                record = was[it.value()];
        }
        s.Records.append(record);
        s.Bounds.append(objects[i]->UnzoomedBounds());
    }
    return s;
}

void TDesignHistory::Reset(bool saved)
{
    replaying_ = true;
    stack_.clear();
    replaying_ = false;
    pending_ = false;
    timer_.stop();
    panel_.TakeActionName();
    current_ = {};
    current_ = Snapshot();
    live_.clear();
    for (auto *o : panel_.Objects())
        live_.append(o);
    if (!saved)
        stack_.resetClean();
    emit Changed();
}

void TDesignHistory::MarkSaved()
{
    stack_.setClean();
    emit Changed();
}

void TDesignHistory::ChangeReported()
{
    if (restoring_ || replaying_)
        return;
    pending_ = true;
    if (depth_ == 0 && !timer_.isActive())
        timer_.start(0);
}

void TDesignHistory::BeginAction()
{
    if (depth_ == 0) {
        TryCapture(false);
        ++serial_;
        // a name given by an action that changed nothing does not stick to the next one
        if (!pending_)
            panel_.TakeActionName();
    }
    ++depth_;
}

void TDesignHistory::EndAction()
{
    if (depth_ > 0)
        --depth_;
    if (depth_ > 0)
        return;
    TryCapture(false);
    if (!pending_)
        panel_.TakeActionName();
}

void TDesignHistory::CaptureNow()
{
    TryCapture(true);
}

bool TDesignHistory::Blocked() const
{
    // a drag or a held arrow key ends in one change; a dialog or menu still open may make more
    const TKHandle &handle = panel_.Handle();
    return depth_ > 0 || handle.Dragging() || handle.Nudging() || panel_.BandActive()
        || QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

void TDesignHistory::TryCapture(bool force)
{
    if (!pending_ || restoring_ || replaying_)
        return;
    if (!force && Blocked()) {
        timer_.start(100);
        return;
    }
    pending_ = false;
    timer_.stop();
    TDesignState after = Snapshot();
    const QString name = panel_.TakeActionName();
    const QList<TKGraphicControl *> objects = panel_.Objects();
    live_.clear();
    for (auto *o : objects)
        live_.append(o);
    if (after == current_) {
        emit Changed();
        return;
    }
    auto data = std::make_shared<StepData>();
    for (auto *o : panel_.Handle().Selection()) {
        const int i = objects.indexOf(o);
        if (i >= 0)
            data->selectedAfter.append(after.Records[i]);
    }
    data->before = std::move(current_);
    data->after = after;
    data->serial = serial_;
    data->named = !name.isEmpty();
    data->bytes = StepBytes(*data);
    current_ = std::move(after);
    const QString text = name.isEmpty() ? InferredName(data->before, data->after) : name;
    stack_.push(new TDesignStep(*this, std::move(data), text));
    Trim();
    emit Changed();
}

QString TDesignHistory::InferredName(const TDesignState &before, const TDesignState &after) const
{
    if (before.Layout != after.Layout)
        return QStringLiteral("Change Label Layout");
    if (after.Records.size() > before.Records.size())
        return QStringLiteral("Add");
    if (after.Records.size() < before.Records.size())
        return QStringLiteral("Delete");
    QList<QByteArray> a = before.Records;
    QList<QByteArray> b = after.Records;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a == b)
        return QStringLiteral("Change Order");
    bool moved = true;
    bool resized = false;
    for (int i = 0; i < after.Records.size(); ++i) {
        if (after.Records[i] == before.Records[i])
            continue;
        const TRect was = before.Bounds.value(i);
        const TRect now = after.Bounds.value(i);
        if (was == now)
            moved = false;
        else if (was.width() != now.width() || was.height() != now.height())
            resized = true;
    }
    if (!moved)
        return QStringLiteral("Change");
    return resized ? QStringLiteral("Resize") : QStringLiteral("Move");
}

void TDesignHistory::Undo()
{
    BeginAction();
    TryCapture(true);
    if (stack_.canUndo())
        stack_.undo();
    panel_.TakeActionName();
    EndAction();
    emit Changed();
}

void TDesignHistory::Redo()
{
    BeginAction();
    TryCapture(true);
    if (stack_.canRedo())
        stack_.redo();
    panel_.TakeActionName();
    EndAction();
    emit Changed();
}

void TDesignHistory::Apply(const TDesignState &target, const QList<QByteArray> &selectHint)
{
    restoring_ = true;
    const auto done = qScopeGuard([this] { restoring_ = false; });
    if (target.Layout != current_.Layout && ApplyLayout)
        ApplyLayout(target.Layout);

    // the panel as the history last saw it; anything else is built again from the records
    const QList<TKGraphicControl *> objects = panel_.Objects();
    bool aligned = objects.size() == live_.size();
    for (int i = 0; aligned && i < objects.size(); ++i)
        aligned = live_[i] == objects[i];
    if (!aligned)
        panel_.DeleteAllObjects();
    const QList<QByteArray> had = aligned ? current_.Records : QList<QByteArray>{};
    const QList<TKGraphicControl *> have = aligned ? objects : QList<TKGraphicControl *>{};

    // objects whose record is the same stay as they are: matched by shared data first, by content after
    const qsizetype n = target.Records.size();
    QList<TKGraphicControl *> order(n, nullptr);
    QList<bool> used(had.size(), false);
    QMultiHash<const char *, int> byData;
    for (int i = 0; i < had.size(); ++i)
        byData.insert(had[i].constData(), i);
    QMultiHash<QByteArray, int> byContent;
    bool contentBuilt = false;
    QList<int> missing;
    for (int j = 0; j < n; ++j) {
        const QByteArray &want = target.Records[j];
        int found = -1;
        for (auto it = byData.constFind(want.constData()); it != byData.constEnd() && it.key() == want.constData(); ++it)
            if (!used[it.value()] && had[it.value()] == want) {
                found = it.value();
                break;
            }
        if (found < 0) {
            if (!contentBuilt) {
                for (int i = 0; i < had.size(); ++i)
                    byContent.insert(had[i], i);
                contentBuilt = true;
            }
            for (auto it = byContent.constFind(want); it != byContent.constEnd() && it.key() == want; ++it)
                if (!used[it.value()]) {
                    found = it.value();
                    break;
                }
        }
        if (found >= 0) {
            used[found] = true;
            order[j] = have[found];
        } else {
            missing.append(j);
        }
    }
    panel_.ClearSelection();
    for (int i = 0; i < have.size(); ++i)
        if (!used[i])
            delete have[i];

    // the others are read from their records, with their own names and at the panel's zoom
    QList<TKGraphicControl *> created;
    if (!missing.isEmpty()) {
        QByteArray bytes;
        {
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            TWriter w(&out);
            w.WriteListBegin();
            for (int j : missing)
                w.Write(target.Records[j].constData(), target.Records[j].size());
            w.WriteListEnd();
            w.FlushBuffer();
        }
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        try {
            TReader r(&in);
            r.ReadListBegin();
            TObjectReader reader(r, owner_);
            reader.OnCreated = [this](QObject *o) {
                auto *g = qobject_cast<TKGraphicControl *>(o);
                if (!g)
                    throw EReadError(QString::fromLatin1(streammsg::ClassNotFound).arg(StreamClassName(o->metaObject())));
                g->SetOwner(owner_);
                panel_.AddObject(g);
            };
            // the names are the design's own, unique when they were taken
            reader.NameInUse = [](const QObject *, const QString &) { return false; };
            reader.ReadComponents([&created](QObject *o) { created.append(static_cast<TKGraphicControl *>(o)); });
            r.ReadListEnd();
        } catch (const std::exception &e) {
            Messages::Get().Error(QString::fromUtf8(e.what()));
        }
    }
    const float zoom = panel_.ZoomFactor();
    for (int k = 0; k < created.size() && k < missing.size(); ++k) {
        created[k]->ApplyZoom(zoom);
        order[missing[k]] = created[k];
    }
    if (created.size() != missing.size()) {
        // a record that could not be read: the panel keeps what it has, and the history starts again from it
        QMetaObject::invokeMethod(this, [this] { Reset(false); }, Qt::QueuedConnection);
        return;
    }
    panel_.SetObjectOrder(order);
    live_.clear();
    for (auto *o : order)
        live_.append(o);
    current_ = target;

    // the objects the step touched: those read again, else those selected when it was taken
    for (auto *o : created)
        panel_.AddToSelection(o);
    if (created.isEmpty()) {
        for (int j = 0; j < n; ++j)
            if (selectHint.contains(target.Records[j]))
                panel_.AddToSelection(order[j]);
    }
    panel_.update();
}

qint64 TDesignHistory::HeldBytes() const
{
    qint64 total = 0;
    for (int i = 0; i < stack_.count(); ++i)
        total += static_cast<const TDesignStep *>(stack_.command(i))->Data()->bytes;
    return total;
}

void TDesignHistory::SetByteLimit(qint64 bytes)
{
    byteLimit_ = bytes;
    Trim();
}

void TDesignHistory::Trim()
{
    const int count = stack_.count();
    if (count <= 1 || HeldBytes() <= byteLimit_)
        return;
    // the newest steps that fit, at least one; QUndoStack drops no old commands by itself but by count, so it
    // is built again from them
    std::vector<std::shared_ptr<StepData>> steps;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const auto *step = static_cast<const TDesignStep *>(stack_.command(i));
        steps.push_back(step->Data());
        names.append(step->text());
    }
    int first = count - 1;
    qint64 total = steps[first]->bytes;
    while (first > 0 && total + steps[first - 1]->bytes <= byteLimit_)
        total += steps[--first]->bytes;
    const int index = stack_.index();
    const int clean = stack_.cleanIndex();
    replaying_ = true;
    stack_.clear();
    for (int i = first; i < count; ++i)
        stack_.push(new TDesignStep(*this, steps[i], names[i]));
    if (clean >= first && clean <= count) {
        stack_.setIndex(clean - first);
        stack_.setClean();
    } else {
        stack_.resetClean();
    }
    stack_.setIndex(std::max(0, index - first));
    replaying_ = false;
}

} // namespace qm
