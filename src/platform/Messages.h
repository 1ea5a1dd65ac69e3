// Messages: the one service every message box goes through; tests install a recorder.
#pragma once

#include <QString>

namespace qm {

class Messages {
public:
    virtual ~Messages() = default;
    // An information box: caption "Information", information icon, OK.
    virtual void Information(const QString &text) = 0;
    // A Yes/No confirmation with the caller's caption; true for Yes.
    virtual bool Confirm(const QString &caption, const QString &text) = 0;
    // The icon a Yes/No question shows.
    enum class Icon { Question, Information };
    // A Yes/No confirmation with the caller's caption and icon; a service that shows no icons asks it as Confirm.
    virtual bool ConfirmWith(Icon icon, const QString &caption, const QString &text) { return Confirm(caption, text); }
    // An error box with OK.
    virtual void Error(const QString &text) = 0;

    enum class Answer { Yes, No, Cancel };
    // A Yes/No/Cancel question with the caller's caption and a question icon. A service that only answers
    // Yes/No confirmations is asked through Confirm.
    virtual Answer Ask(const QString &caption, const QString &text)
    {
        return Confirm(caption, text) ? Answer::Yes : Answer::No;
    }

    // The service in use: real message boxes unless one was installed.
    static Messages &Get();
    // Installs a service (nullptr returns to message boxes); the caller keeps ownership.
    static void Install(Messages *messages);
};

} // namespace qm
