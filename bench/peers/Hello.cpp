// The start-up peer: a process that does nothing but print.
#include <cstdio>

int main() {
    std::puts("hello");
    return 0;
}
