// A program that does nothing: it carries a version resource for the Shell tests.
int main() { return 0; }
