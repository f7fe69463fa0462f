/*
 * Posts tasks as queued calls on the application object, gated by a shared flag that the
 * destructor clears.
 */
#include "service/qt_dispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace pellor {

TQtDispatcher::TQtDispatcher() : FAlive(std::make_shared<std::atomic<bool>>(true)) {}

TQtDispatcher::~TQtDispatcher()
{
    FAlive->store(false);
}

void TQtDispatcher::Post(std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    QMetaObject::invokeMethod(
        app,
        [alive = FAlive, task = std::move(task)] {
            if (alive->load())
                task();
        },
        Qt::QueuedConnection);
}

} // namespace pellor
