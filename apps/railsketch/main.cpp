/*
 * Hands the process arguments to RunApp and returns its exit code.
 */
#include "apps/railsketch/App.h"

int main(int argc, char** argv) { return railsketch::RunApp(argc, argv); }
