#pragma once

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kestrava::test {

/// Acts on the next modal dialog of type D once it is shown (a modal dialog blocks the test's call
/// until it closes, so the test works on it from the event loop).
template <typename D> void whenModal(std::function<void(D*)> act, int triesLeft = 200)
{
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            act(dialog);
        } else if (triesLeft > 0) {
            whenModal<D>(std::move(act), triesLeft - 1);
        } else {
            ADD_FAILURE() << "the expected dialog was not shown";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
        }
    });
}

} // namespace kestrava::test
