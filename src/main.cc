// Placeholder entry point until the main window exists: it says what the
// program will be and does nothing else.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("vornix 2.3");
      return 0;
    }
  }
  std::puts(
      "vornix: host program for the Vornix PIC16C6x/7x/8x development programmer.\n"
      "The main window is not built yet; this build has the data core only.\n"
      "Nothing has been done.");
  return 0;
}
