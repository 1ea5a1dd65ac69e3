// Drives a modal dialog in a test: once a dialog of the given class is the active modal window, runs the steps on
// it (which end it with Ok or Cancel). When none comes, the test fails and whatever dialog is open is cancelled.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

template <class Dialog>
void WhenShown(std::function<void(Dialog &)> steps, int triesLeft = 200)
{
    QTimer::singleShot(10, qApp, [steps = std::move(steps), triesLeft]() mutable {
        if (auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            steps(*d);
        } else if (triesLeft > 0) {
            WhenShown<Dialog>(std::move(steps), triesLeft - 1);
        } else {
            ADD_FAILURE() << "the expected dialog did not show";
            if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                other->reject();
        }
    });
}
