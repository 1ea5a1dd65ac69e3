// Leak reports the fuzz targets leave out: fontconfig's pattern cache, which Qt's font database fills once per
// font family asked for and keeps for the life of the process (a metafile or label file can name any family).
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n";
}
