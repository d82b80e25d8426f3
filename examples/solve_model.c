/* A small host program of the library. */
#include <stdio.h>

#include "korva.h"

int main(int argc, char **argv) {
    (void)argc;
    (void)argv;
    printf("korva example\n");
    return 0;
}
