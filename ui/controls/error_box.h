// The program's message boxes: the standard error box, an information box, and the one place
// where a handler's input/output error is caught.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

namespace ui {

// The message as the box shows it: a full stop is appended when the last character sorts after
// "." (a letter or a digit); a message ending with ".", "!", ")" or a blank stays as it is.
QString errorBoxText(const QString &message);

// Shows the box: caption "Diskarta", the error icon, one OK button, modal.
void showErrorBox(QWidget *parent, const QString &message);
// The same box with a line beneath the message that says what the error concerns (the name of
// a catalog); the full stop rule applies to the message alone.
void showErrorBox(QWidget *parent, const QString &message, const QString &beneath);

// Shows an information box: caption "Diskarta", the information icon, one OK button, modal.
void showInformationBox(QWidget *parent, const QString &text);

// Tests replace the boxes (which would wait for a click) by a recorder; nullptr restores them.
enum class BoxKind { Error, Information };
void setMessageBoxHook(std::function<void(BoxKind kind, const QString &text)> hook);

// Runs a handler's steps. An input/output error ends them: the box shows its message and the
// program goes on. Returns false when the steps ended with an error.
bool runGuarded(QWidget *parent, const std::function<void()> &steps);

namespace detail {

// A handler takes the signal's arguments or none of them; a member function is the owner's.
template <typename Owner, typename Handler, typename... Args>
void invokeHandler(Owner *owner, const Handler &handler, const Args &...args) {
  if constexpr (std::is_member_function_pointer_v<Handler>) {
    if constexpr (std::is_invocable_v<Handler, Owner *, const Args &...>)
      (owner->*handler)(args...);
    else
      (owner->*handler)();
  } else if constexpr (std::is_invocable_v<const Handler &, const Args &...>) {
    handler(args...);
  } else {
    handler();
  }
}

}  // namespace detail

// Connects a signal to a handler that can fail, guarded as runGuarded guards it; the owner is
// the box's parent and ends the connection when it goes.
template <typename Sender, typename Signal, typename Owner, typename Handler>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Owner *owner, Handler handler) {
  return QObject::connect(sender, signal, owner, [owner, handler = std::move(handler)](const auto &...args) {
    runGuarded(owner, [&] { detail::invokeHandler(owner, handler, args...); });
  });
}

}  // namespace ui
