#pragma once

// Automation mode: a script starts the program with "-renderWindow PATH" and the keys of what
// it wants shown or done; the program puts itself into that state, runs the scenarios asked
// for and, after "renderAfter" seconds, writes a picture of its window to PATH and ends.
namespace Automation {

// The last step of a launch. Without "renderWindow" it does nothing. Otherwise it fixes the
// look light or dark, opens the welcome window when "renderOnboarding" names a step, and
// schedules the scenario set-up at half of "renderAfter" (3 seconds when not above 0) and the
// snapshot, which ends the process, at the whole of it.
void renderIfAsked();

} // namespace Automation
