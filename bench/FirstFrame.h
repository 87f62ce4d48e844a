#pragma once
// The application of the start-up probes: it ends the process the moment the first window the
// operator can use has been exposed, drawn and put on the screen, so the time from the spawn to the
// exit is the time to it.
#include <QApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <unistd.h>

namespace tylog::bench {

// Waits until the X server has taken every request sent so far (the frame's picture among them): one
// round trip, through the connection the platform plugin already holds. Nothing to wait for on another
// platform.
inline void WaitForTheDisplay() {
#if QT_CONFIG(xcb)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    // The plugin loaded libxcb: its functions are looked up rather than linked, so the probes link
    // the Qt modules the program links and nothing more.
    struct Cookie {
        unsigned int sequence;
    };
    using Request = Cookie (*)(xcb_connection_t*);
    using Reply = void* (*)(xcb_connection_t*, Cookie, void**);
    auto request = reinterpret_cast<Request>(dlsym(RTLD_DEFAULT, "xcb_get_input_focus"));
    auto reply = reinterpret_cast<Reply>(dlsym(RTLD_DEFAULT, "xcb_get_input_focus_reply"));
    if (!request || !reply) return;
    std::free(reply(x11->connection(), request(x11->connection()), nullptr));
#endif
}

class FirstFrameApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Asked of each window once it has been exposed and drawn: true when it is the one the probe
    // waits for (by default the first).
    std::function<bool(QWindow*)> awaited = [](QWindow*) { return true; };

    bool notify(QObject* receiver, QEvent* event) override {
        const bool result = QApplication::notify(receiver, event);
        // An exposed widget window has drawn its backing store and sent it to the display while this
        // event was handled.
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(receiver);
            if (window && window->isExposed() && awaited(window)) {
                WaitForTheDisplay();
                _exit(0);
            }
        }
        return result;
    }
};

} // namespace tylog::bench
