/*
 * Creates the shared settings on the first call and returns them by reference.
 */
#include "Vector_Info.h"

TVector_Info& vector_info() {
    static TVector_Info info;
    return info;
}
