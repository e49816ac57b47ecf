// Qt's core library brings in the OpenMP runtime when the fake driver loads it into the test,
// and that runtime keeps a small block of its threads' state until the process ends; the leak
// checker of sanitised builds is told so (the hook is read only by the sanitiser runtime).
extern "C" const char* __lsan_default_suppressions() { return "leak:libgomp.so\n"; }
