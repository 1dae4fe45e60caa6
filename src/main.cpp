// Process entry: everything happens in run().
#include "app/run.h"

int main(int argc, char** argv) { return qb::app::run(argc, argv); }
