/*
 * Starts the program with the standard streams and system files.
 */
#include "Run.h"
#include "storage/FileSystem.h"

#include <iostream>

int main(int argc, char** argv)
{
    return kestrava::cli::run(argc, argv, std::cout, std::cerr, kestrava::systemFileSystem());
}
