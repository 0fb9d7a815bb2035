/// Fontconfig keeps its tables to the end, without a pointer that LeakSanitizer can see.
extern "C" const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libfontconfig\n";
}
