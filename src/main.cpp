// kaldimo [options] [TABLE]: the command line, the back end, the run.
#include "app/run.h"

int main(int argc, char** argv) { return app::Main(argc, argv); }
