#pragma once

#include "navigator.h"
#include "responsewindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// Ctrl+R pressed in the calculator window, with the keyboard there; the
// response window it opens, active.
inline ResponseWindow* pressCtrlR(Navigator& navigator)
{
    navigator.topLevel()->activateWindow();
    if (!QTest::qWaitForWindowActive(navigator.topLevel()))
        return nullptr;
    QTest::keyClick(navigator.current()->controls().command1, Qt::Key_R, Qt::ControlModifier);
    ResponseWindow* response = navigator.current()->responseWindow();
    if (!response)
        return nullptr;
    response->activateWindow();
    return QTest::qWaitFor([response] { return QApplication::activeWindow() == response; })
               ? response
               : nullptr;
}
