// Linked with one layer's whole library and the layers below it: the link
// itself is the check, so the program does nothing.
int main() { return 0; }
