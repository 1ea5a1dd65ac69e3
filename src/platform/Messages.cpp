// Message boxes over QMessageBox, centred over the active window.
#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace qm {
namespace {

class BoxMessages final : public Messages {
public:
    // Each box is parented to the active window; when no window of the application is active it is
    // null and the box has no parent.
    void Information(const QString &text) override
    {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Information"), text);
    }
    bool Confirm(const QString &caption, const QString &text) override
    {
        return QMessageBox::question(QApplication::activeWindow(), caption, text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
    Answer Ask(const QString &caption, const QString &text) override
    {
        const auto button = QMessageBox::question(QApplication::activeWindow(), caption, text,
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (button == QMessageBox::Yes)
            return Answer::Yes;
        // Any button other than Yes and No maps to Cancel.
        return button == QMessageBox::No ? Answer::No : Answer::Cancel;
    }
    bool ConfirmWith(Icon icon, const QString &caption, const QString &text) override
    {
        // Any icon other than Information shows as a question.
        QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::Question, caption, text,
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        return box.exec() == QMessageBox::Yes;
    }
    void Error(const QString &text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Error"), text);
    }
};

// The installed service is a non-owning pointer set by Install; when it is null, Get falls back to
// the static message boxes.
Messages *installed = nullptr;

} // namespace

Messages &Messages::Get()
{
    // The box service is a function-local static, built on the first call to Get and shared by
    // every later call.
    static BoxMessages boxes;
    return installed ? *installed : boxes;
}

void Messages::Install(Messages *messages)
{
    installed = messages;
}

} // namespace qm
