// The demo host's default run: a CAM session over the sample setup with its
// operation navigator, worked from the console.
#pragma once

namespace demo {

class Console;

// Starts the session the way the host does when a setup becomes current:
// installs the CAM UI session over the setup's interface record, binds the
// main menubar's navigator buttons to the library, creates the navigator
// through its factory, builds its views and shows it. Then the console runs
// until `quit` or the end of the input, and the navigator closes as the host
// closes it: its column layouts are stored in the registry first. Answers the
// process exit code.
// With `inspection` the session is the inspection application's: the sample
// setup gains its inspection objects and the inspection navigator shows it.
int run_navigator_session(Console& console, bool inspection = false);

}  // namespace demo
