// The end of the user's input: the console was closed or the script ran
// out. From then on every dialog is cancelled at once and a message box
// takes its first button, so a prompt that asks again after Cancel must
// take that cancel as the last answer instead of asking for ever.
#pragma once

// Whether the user's input has ended (false without a host context).
bool mtInputEnded();
