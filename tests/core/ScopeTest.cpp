#include "support/ClientTest.h"
