// Compiled against one layer with one header of another: the build of the
// layering tests shows whether the layer can see that header at all.
#include LAYER_PROBE_HEADER

int main() { return 0; }
