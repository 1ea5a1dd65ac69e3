// Helpers for printing tests: a design panel on a hidden form and an object that notes where it was printed.
#pragma once

#include "objects/KGraphc.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "richtext/WPRichText.h"
#include "surface/Kqmpanel32.h"

#include <QPointF>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Notes every label corner it is printed at and counts its advances; draws one rectangle per label.
class ProbeObject : public qm::TKGraphicControl {
public:
    explicit ProbeObject(QObject *owner) : qm::TKGraphicControl(owner) {}
    std::vector<QPointF> Printed;
    int Advances = 0;
    int Resets = 0;
    void PrintOn(qm::Report &report, double X, double Y) override
    {
        Printed.emplace_back(X, Y);
        report.Rectangle(X, Y, X + 0.5, Y + 0.25);
    }
    void NextLabel() override { ++Advances; }
    void ResetLabelCount() override { ++Resets; }
};

// Answers confirmations with a set reply and keeps every text it was shown.
class MessageRecorder : public qm::Messages {
public:
    bool Answer = true;
    QStringList Shown;
    void Information(const QString &text) override { Shown << text; }
    bool Confirm(const QString &caption, const QString &text) override
    {
        Shown << caption + QLatin1Char('|') + text;
        return Answer;
    }
    // a question with the information icon is noted with an "(i)" in front
    bool ConfirmWith(Icon icon, const QString &caption, const QString &text) override
    {
        Shown << (icon == Icon::Information ? QStringLiteral("(i)") : QString()) + caption + QLatin1Char('|') + text;
        return Answer;
    }
    void Error(const QString &text) override { Shown << text; }
};

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qm::SetScreenPPI(96);
        qm::Messages::Install(&messages);
        form = std::make_unique<QWidget>();
        qm::AddMasterRichText(form.get());
        panel = new qm::TKQuillmarkPanel32(form.get(), form.get());
        panel->resize(254, 96);
        panel->SetPrinting(true);
    }
    void TearDown() override
    {
        form.reset();
        qm::Messages::Install(nullptr);
    }
    ProbeObject *AddProbe()
    {
        auto *probe = new ProbeObject(form.get());
        panel->AddObject(probe);
        return probe;
    }

    MessageRecorder messages;
    std::unique_ptr<QWidget> form;
    qm::TKQuillmarkPanel32 *panel = nullptr;
};
