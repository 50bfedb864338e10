// Linked into every test program of the sanitizer build only. The graphics drivers a window
// test loads (the GL library loads its driver, and unloads it when the display closes) keep
// objects for the life of the process in their own static data. Once a driver is unloaded,
// LeakSanitizer finds those objects unreachable, and with the driver's code gone it can name
// neither the library nor the function that allocated them, so no suppression can match
// them. Keeping every library loaded leaves each such report naming its library, which
// scripts/lsan-suppressions.txt then suppresses by that library's name.
extern "C" int dlclose(void* /*handle*/) {
  return 0;
}
