// Defines one function with an empty body, so calling it has no effect.
void langNames() {}
