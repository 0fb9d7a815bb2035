#pragma once

#include "shell/AppRoot.h"

// A payment runs in the context's lasting scope, and so goes on to its alert or hand-off after its window has closed.
namespace slot {

/// The way back from a payment to its window; it leads nowhere once the window has dropped it.
using WindowCall = std::weak_ptr<Callback>;

/// Has the server issue a bill, and hands the payment over to the browser. `finished` is called just before that,
/// or before a refusal is shown.
void payIn(AppRoot& root, const RequestRecord& request, WindowCall finished = {});

/// Shows the server's answer after `delay`. `accepted` is called when the player has read that it said yes.
void payOut(AppRoot& root, const RequestRecord& request, Duration delay, WindowCall accepted);

/// Lists what is wrong with a form, numbered from 1, and tells whether anything was. Empty messages do not count.
bool showErrors(AppRoot& root, QStringList errors);

} // namespace slot
