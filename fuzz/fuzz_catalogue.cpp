// Fuzz target: template catalogue bytes read, filtered and described as the template dialog does.
#include "files/Loadtpl.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    std::vector<qm::TLabelLayout> table;
    // Only EStreamError counts as a rejection; any other exception escapes and the fuzzer reports
    // it.
    try {
        table = qm::ReadTemplateCatalogue(&buffer);
    } catch (const qm::EStreamError &) {
        return 0;
    }
    // A catalogue that reads must hold at most kMaxTemplates layouts.
    if (table.size() > size_t(qm::kMaxTemplates))
        std::abort();
    const QList<qm::TemplateListEntry> all =
        qm::FilterTemplates(table, {qm::ptAllProducts, qm::pkAllPrinters, qm::rgAllRegions});
    QStringList texts;
    for (const qm::TemplateListEntry &e : all) {
        // Index.Number is 1-based, from 1 to size, so it is used as table[Number - 1].
        if (e.Index.Number < 1 || e.Index.Number > int(table.size()))
            std::abort();
        texts << e.Text;
        qm::DescribeTemplate(table[size_t(e.Index.Number - 1)]);
    }
    if (!texts.isEmpty())
        qm::FindTemplatePrefix(texts, texts.last().left(3));
    return 0;
}
