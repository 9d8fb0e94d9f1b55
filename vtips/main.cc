#include "vtips/command_line.h"

int main(int argc, char** argv) { return vtips::vtips_main(argc, argv); }
