// Marking the searched word in a long explanatory note, as the notes window does: the note is read
// into a text box's document (laid out at the box's width) and every whole-word match is marked.
#include "platform/richtext/highlight.h"
#include "platform/richtext/rtf_reader.h"

#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

namespace richtext = qo::platform::richtext;

namespace {

// A note of about `bytes` bytes in one paragraph of many lines (line breaks, as long notes often come),
// the searched word several times in each line: the case where a mark re-lays out the most text.
QByteArray noteOf(qsizetype bytes) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250 ";
    for (int i = 1; rtf.size() < bytes; ++i)
        rtf += "Paragraful " + QByteArray::number(i) +
               " descrie masinile automate de prelucrare a datelor si unitatile lor; masinile de "
               "calcul, cu exemple si exceptii care privesc pozitia tarifara a masinilor.\\line ";
    rtf += "}";
    return rtf;
}

void NoteSearch(benchmark::State& state) {
    const QByteArray note = noteOf(qsizetype(state.range(0)) * 1024);
    QTextEdit box;
    box.resize(640, 480);
    int marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        richtext::RtfReader::read(QVariant(note), *box.document());
        (void)box.document()->size(); // laid out, as the shown box is
        state.ResumeTiming();
        marked = richtext::highlightWords(*box.document(), QStringLiteral("masinile"), Qt::blue);
        (void)box.document()->size(); // and laid out again with the marks
    }
    state.counters["marked"] = marked;
    state.SetBytesProcessed(state.iterations() * note.size());
}
BENCHMARK(NoteSearch)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
