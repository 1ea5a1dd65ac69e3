// TDesignHistory: the undo history of a design — one step per user action, each holding the design before and
// after it as object-stream records, on a QUndoStack.
#pragma once

#include "files/LabelFile.h"
#include "platform/Types.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>

#include <functional>

namespace qm {

class TKBasePanel;
class TKGraphicControl;

// The design at one moment: every object in child order as its root-object record (its own name, its zoom-1.0
// bounds), and the layout. Records that did not change are shared with the neighbouring states.
struct TDesignState {
    TLabelLayout Layout;
    QList<QByteArray> Records;
    QList<TRect> Bounds; // each object's zoom-1.0 bounds, to name a step that only moved or resized

    // The label file this state makes, as a save writes it: the objects, then the layout record.
    QByteArray FileBytes() const;
    friend bool operator==(const TDesignState &a, const TDesignState &b)
    {
        return a.Layout == b.Layout && a.Records == b.Records;
    }
};

class TDesignHistory : public QObject {
    Q_OBJECT

public:
    static constexpr int kStepLimit = 100;
    static constexpr qint64 kByteLimit = 64LL * 1024 * 1024;

    // owner: the form whose components share one name space with the objects
    TDesignHistory(TKBasePanel &panel, QObject *owner);
    ~TDesignHistory() override;

    // The window's layout, and how the window takes one back (panel size, shape, art, captions).
    std::function<TLabelLayout()> CurrentLayout;
    std::function<void(const TLabelLayout &layout)> ApplyLayout;

    const QUndoStack &Stack() const { return stack_; }
    // Forgets every step and starts from the design as it is now; that start is the saved design when `saved`
    // (a new design that was never saved has no saved state to come back to).
    void Reset(bool saved);
    // The design as it is now has been saved.
    void MarkSaved();
    bool AtSavedState() const { return stack_.isClean(); }

    // The panel or the window reports a change; it becomes a step when the user action under way is over.
    void ChangeReported();
    // Brackets one user action (nesting allowed): the changes inside make one step when the outermost ends.
    void BeginAction();
    void EndAction();
    // Takes a reported change as a step now, whatever is under way.
    void CaptureNow();

    // Undoes or redoes one step; the objects the step touched are selected afterwards.
    void Undo();
    void Redo();

    // The design as the history holds it, and the design on the panel written afresh.
    const TDesignState &Current() const { return current_; }
    TDesignState Snapshot() const;
    // What the steps hold (their records not shared with the state before them); the oldest steps are forgotten
    // when the total passes the byte limit.
    qint64 HeldBytes() const;
    void SetByteLimit(qint64 bytes);

signals:
    // After every step taken, undone or redone, after a reset and after a save.
    void Changed();

private:
    friend class TDesignStep;
    void TryCapture(bool force);
    bool Blocked() const;
    void Apply(const TDesignState &target, const QList<QByteArray> &selectHint);
    void Trim();
    QString InferredName(const TDesignState &before, const TDesignState &after) const;

    TKBasePanel &panel_;
    QPointer<QObject> owner_;
    QUndoStack stack_;
    TDesignState current_;
    QList<QPointer<TKGraphicControl>> live_; // the panel's objects, aligned with current_.Records
    bool pending_ = false;
    bool restoring_ = false;
    bool replaying_ = false;
    int depth_ = 0;
    quint64 serial_ = 0; // counts user actions
    qint64 byteLimit_ = kByteLimit;
    QTimer timer_;
};

} // namespace qm
