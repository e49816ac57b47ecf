#pragma once
// Ending the program as the platform's "terminate the application" does: the request is
// remembered, and the event loop ends at once when it runs. A request made before the loop
// runs only sets the flag, which main() checks before it enters the loop.
namespace qv {

bool ApplicationTerminated();
void TerminateApplication();
// For tests that run several starts in one process.
void ResetApplicationTerminated();

}  // namespace qv
