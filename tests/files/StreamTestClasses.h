// Small persistent classes the object stream tests write and read: every kind of property the stream handles.
#pragma once

#include "platform/Graphics.h"
#include "platform/Holders.h"
#include "platform/Persistent.h"

#include <QObject>
#include <QStringList>

namespace qmtest {
// Registers the namespace with Qt's meta-object system. `TKind` and `TOpts` can then be used as
// property types and converted to and from their names.
Q_NAMESPACE

enum TKind { kA, kB, kC };
Q_ENUM_NS(TKind)

enum TOpt { oOne = 1, oTwo = 2, oFour = 4 };
// `TOpts` combines `TOpt` bits. For example, `oOne | oFour` holds 5.
Q_DECLARE_FLAGS(TOpts, TOpt)
Q_FLAG_NS(TOpts)

// What the hooks saw, in order ("load:<name>" when a setter ran while loading, "after:<name>").
QStringList &HookLog();

// Its properties cover integers, enumerations, flags, booleans, doubles, strings, a read-only
// value, an unstored value and owned graphic objects. Class info entries keyed by property name
// give default values, type hints and, for `Cond`, the name of the method that decides whether it
// is stored. The default for Color, 16777215, equals the initial `0xFFFFFF`.
class TSample : public QObject, public qm::Persistent {
    Q_OBJECT
    Q_PROPERTY(int Number READ Number WRITE SetNumber)
    Q_PROPERTY(int Plain READ Plain WRITE SetPlain)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Cursor READ Cursor WRITE SetCursor)
    Q_PROPERTY(qmtest::TKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(qmtest::TOpts Options READ Options WRITE SetOptions)
    Q_PROPERTY(qmtest::TOpts Extras READ Extras WRITE SetExtras)
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(double Scale READ Scale WRITE SetScale)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Fixed READ Fixed)
    Q_PROPERTY(int Hidden READ Hidden WRITE SetHidden STORED false)
    Q_PROPERTY(int Cond READ Cond WRITE SetCond)
    Q_PROPERTY(qm::TPen *Pen READ Pen)
    Q_PROPERTY(qm::TBrush *Brush READ Brush WRITE SetBrush)
    Q_PROPERTY(qm::TFont *Font READ Font WRITE SetFont)
    Q_PROPERTY(qm::TStrings *Items READ Items WRITE SetItems)
    Q_PROPERTY(qm::TPicture *Picture READ Picture WRITE SetPicture)
    Q_CLASSINFO("default:Number", "0")
    Q_CLASSINFO("default:Color", "16777215")
    Q_CLASSINFO("type:Color", "TColor")
    Q_CLASSINFO("default:Cursor", "0")
    Q_CLASSINFO("type:Cursor", "TCursor")
    Q_CLASSINFO("default:Kind", "kA")
    Q_CLASSINFO("default:Extras", "0")
    Q_CLASSINFO("default:Visible", "true")
    Q_CLASSINFO("type:Scale", "Single")
    Q_CLASSINFO("default:Cond", "0")
    Q_CLASSINFO("stored:Cond", "CondStored")

public:
    // `Q_INVOKABLE` lets the meta-object system construct the class by name with an owner.
    Q_INVOKABLE explicit TSample(QObject *owner = nullptr);

    int Number() const { return number_; }
    void SetNumber(int v);
    int Plain() const { return plain_; }
    void SetPlain(int v) { plain_ = v; }
    int Color() const { return color_; }
    void SetColor(int v) { color_ = v; }
    int Cursor() const { return cursor_; }
    void SetCursor(int v) { cursor_ = v; }
    TKind Kind() const { return kind_; }
    void SetKind(TKind v) { kind_ = v; }
    TOpts Options() const { return options_; }
    void SetOptions(TOpts v) { options_ = v; }
    TOpts Extras() const { return extras_; }
    void SetExtras(TOpts v) { extras_ = v; }
    bool Flag() const { return flag_; }
    void SetFlag(bool v) { flag_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    double Scale() const { return scale_; }
    void SetScale(double v) { scale_ = v; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString &v) { caption_ = v; }
    // Has no setter and always returns 7.
    int Fixed() const { return 7; }
    // Declared `STORED false`, so its value is never meant to be written.
    int Hidden() const { return hidden_; }
    void SetHidden(int v) { hidden_ = v; }
    int Cond() const { return cond_; }
    void SetCond(int v) { cond_ = v; }
    // Invocable so it can be called by the name given in `stored:Cond`. Its answer is the public
    // `condStored_` flag, which a test can switch off.
    Q_INVOKABLE bool CondStored() const { return condStored_; }
    bool condStored_ = true;

    qm::TPen *Pen() const { return pen_; }
    qm::TBrush *Brush() const { return brush_; }
    // Each setter copies into the object already held rather than replacing the pointer, so
    // callers keep a valid handle. `Pen` has no setter at all.
    void SetBrush(qm::TBrush *b) { brush_->Assign(*b); }
    qm::TFont *Font() const { return font_; }
    void SetFont(qm::TFont *f) { font_->Assign(*f); }
    qm::TStrings *Items() const { return items_; }
    void SetItems(qm::TStrings *s) { items_->Assign(*s); }
    qm::TPicture *Picture() const { return picture_; }
    void SetPicture(qm::TPicture *p) { picture_->Assign(*p); }

    // Holds the loading state the stream sets and clears around a load.
    void SetLoading(bool loading) override { loading_ = loading; }
    bool IsLoading() const override { return loading_; }
    // Logs `"after:"` plus the object's name once its load has finished, so tests can check the
    // order of hooks.
    void AfterLoad() override { HookLog().append(QStringLiteral("after:") + objectName()); }

private:
    int number_ = 0;
    int plain_ = 0;
    int color_ = 0xFFFFFF;
    int cursor_ = 0;
    TKind kind_ = kA;
    TOpts options_;
    TOpts extras_;
    bool flag_ = false;
    bool visible_ = true;
    double ratio_ = 0;
    double scale_ = 0;
    QString caption_;
    int hidden_ = 0;
    int cond_ = 0;
    bool loading_ = false;
    qm::TPen *pen_;
    qm::TBrush *brush_;
    qm::TFont *font_;
    qm::TStrings *items_;
    qm::TPicture *picture_;
};

// A descendant: base properties first, then its own.
class TSampleChild : public TSample {
    Q_OBJECT
    Q_PROPERTY(int Extra READ Extra WRITE SetExtra)
public:
    // Adds one property after those of `TSample`, so a stream writing properties in meta-object
    // order writes the base class's first.
    Q_INVOKABLE explicit TSampleChild(QObject *owner = nullptr) : TSample(owner) {}
    int Extra() const { return extra_; }
    void SetExtra(int v) { extra_ = v; }
private:
    int extra_ = 0;
};

} // namespace qmtest

namespace qmother {
// A different class with a name the registry already knows.
class TSample : public QObject {
    Q_OBJECT
public:
    // Invocable like `qmtest::TSample`, so this class too can be built by name.
    Q_INVOKABLE explicit TSample(QObject *owner = nullptr) : QObject(owner) {}
};
} // namespace qmother

// Must sit at global scope. It gives `TOpt` values an `|` that yields `TOpts`.
Q_DECLARE_OPERATORS_FOR_FLAGS(qmtest::TOpts)
