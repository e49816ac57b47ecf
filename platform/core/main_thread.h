#pragma once
// Which thread is the program's main thread: the one whose queue the windows live on and where
// synchronised calls run. Until SetMainThread() is called it is the thread that started the
// program (the one that ran static initialisation), which is what main() and test programs want.
namespace qv {

// Makes the calling thread the main thread; called before any window is made.
void SetMainThread();
bool IsMainThread();

}  // namespace qv
