/*
 * Hands the command line to stagetool::Run and returns its result as the process's exit code.
 */
#include "apps/stagetool/StageTool.h"

int main(int argc, char** argv) { return stagetool::Run(argc, argv); }
