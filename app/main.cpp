// The program's entry point.
#include "app/uProgram.h"

int main(int argc, char **argv) { return ProgramMainBlock(argc, argv); }
