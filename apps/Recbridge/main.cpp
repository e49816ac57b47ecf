/*
 * Passes the command line to RecbridgeMain and exits with its result.
 */
#include "mediacenter/recbridge_service.h"

int main(int argc, char** argv) { return qv::RecbridgeMain(argc, argv); }
