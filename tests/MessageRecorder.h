// A message service for tests: keeps every text it was shown and answers every confirmation No.
#pragma once

#include "platform/Messages.h"

#include <QStringList>

class RecordingMessages : public qm::Messages {
public:
    QStringList texts;
    void Information(const QString &text) override { texts << text; }
    bool Confirm(const QString &, const QString &text) override
    {
        texts << text;
        return false;
    }
    void Error(const QString &text) override { texts << text; }
};
