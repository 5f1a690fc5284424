// Definitions of the streams and trace switches declared in globals.h. They
// live apart from main() so that the tests link the front end without it.
#include "driver/globals.h"

FILE* source = nullptr;
FILE* listing = nullptr;

int EchoSource = 1;
int TraceScan = 1;
int TraceParse = 1;
