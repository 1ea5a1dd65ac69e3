// A headless design panel with a controllable clock and helpers that send real mouse and key events.
#pragma once

#include "objects/Klshapes.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "richtext/WPRichText.h"
#include "surface/Kqmpanel32.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Each test starts with a shown form holding a 300 × 200 panel whose clock, change count and
// popped menu the fixture controls, so tests can drive real events and check results without
// showing any menu.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qm::SetScreenPPI(96);
        // The panel's clock reads the fixture's now, so a test moves time only by adding to now;
        // TearDown clears the source so the lambda does not outlive the fixture.
        qm::SetTickSource([this] { return now; });
        form = std::make_unique<QWidget>();
        qm::AddMasterRichText(form.get());
        panel = new qm::TKQuillmarkPanel32(form.get(), form.get());
        panel->resize(300, 200);
        // Each label change bumps changes, so tests compare the count before and after an action.
        panel->LabelChangedEvent = [this](QObject *) { ++changes; };
        // The menu is recorded rather than shown, so a right-click or double-click can be checked
        // without a modal popup.
        panel->MenuPopper = [this](const qm::PopupMenu &menu, const QPoint &) { popped = &menu; };
        form->show();
    }
    void TearDown() override
    {
        // The form goes first, while the clock still reads now, then the tick source is cleared.
        form.reset();
        qm::SetTickSource({});
    }

    // A shape placed as the rectangle tool would place it.
    qm::TKLabelShapes *AddShape(int left, int top, int width, int height)
    {
        auto *shape = new qm::TKLabelShapes(form.get());
        shape->BuildPopupMenu();
        // The rectangle is left, top, right, bottom: AddShape(20, 30, 40, 20) places it at {20,
        // 30, 60, 50}.
        panel->PlaceNewObject(shape, {left, top, left + width, top + height});
        return shape;
    }

    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPointF local(x, y);
        QMouseEvent e(type, local, panel->mapToGlobal(local), button, buttons, mods);
        QApplication::sendEvent(panel, &e);
    }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The pressed button is also passed as the held buttons, as during a real press.
        Mouse(QEvent::MouseButtonPress, x, y, b, b, m);
    }
    void Move(int x, int y, Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Moves carry no button of their own, only what is held; passing Qt::NoButton as held
        // gives a hover.
        Mouse(QEvent::MouseMove, x, y, Qt::NoButton, held, m);
    }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // After a release no button is held any longer.
        Mouse(QEvent::MouseButtonRelease, x, y, b, Qt::NoButton, m);
    }
    // A press, a pause, and a release without moving.
    void Click(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Press(x, y, Qt::LeftButton, m);
        // Keeping the press and release 200 ticks apart lets a click count as a deliberate one.
        now += 200;
        Release(x, y, Qt::LeftButton, m);
        QApplication::processEvents();
    }
    // A drag with the left button: press, two moves well apart in time, release.
    void Drag(int x0, int y0, int x1, int y1, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Press(x0, y0, Qt::LeftButton, m);
        // The middle move uses integer halves: Drag(30, 45, 43, 55) passes (36, 50) on the way.
        now += 20;
        Move((x0 + x1) / 2, (y0 + y1) / 2, Qt::LeftButton, m);
        now += 20;
        Move(x1, y1, Qt::LeftButton, m);
        now += 300;
        Release(x1, y1, Qt::LeftButton, m);
        QApplication::processEvents();
    }
    void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier, bool release = true)
    {
        QKeyEvent down(QEvent::KeyPress, key, m);
        QApplication::sendEvent(panel, &down);
        // Passing release as false leaves the key down, so tests can check what happens before the
        // key-up.
        if (release) {
            QKeyEvent up(QEvent::KeyRelease, key, m);
            QApplication::sendEvent(panel, &up);
        }
    }

    // Tests treat 1000 as one second: the clipboard tests add 1000 to get past the paste guard.
    std::int64_t now = 1000;
    std::unique_ptr<QWidget> form;
    qm::TKQuillmarkPanel32 *panel = nullptr;
    int changes = 0;
    // The last menu handed to MenuPopper; it stays nullptr until one pops.
    const qm::PopupMenu *popped = nullptr;
};
