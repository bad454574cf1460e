// The program block: single instance, global paths, loading window, main window, message loop.
#pragma once

int ProgramMainBlock(int argc, char **argv);
