// oculane: the command-line host, built on the public interface only.
#include <oculane/oculane.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("oculane 0.1.0\n");
        return 0;
    }
    std::printf("oculane 0.1.0\n");
    return 0;
}
