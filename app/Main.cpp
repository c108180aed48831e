// Placeholder entry until the window and frame loop exist.
#include <cstdio>

int main()
{
    std::puts("Clavorune 2.16.7");
    return 0;
}
