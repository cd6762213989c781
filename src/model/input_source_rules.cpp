/*
 * Answers what a source layout allows by reading the input-choice tables, whose row count per
 * layout doubles as the number of sources offered. It also loads availability rows into the shared
 * InputChoiceRecord and checks the second source against them.
 */
#include "model/input_source_rules.h"

int InputSourcesOfLayout(int layout) { return InputChoiceTableRows(layout); }

bool InputSourceOffered(int layout, int source)
{
    return source >= 0 && source < InputSourcesOfLayout(layout);
}

InputChoiceRow SecondSourceChoices(int layout, int source)
{
    if (!InputSourceOffered(layout, source)) {
        InputChoiceRow off{};
        off[InputChoiceOff] = 1;
        return off;
    }
    const auto row = static_cast<std::size_t>(source);
    // Layouts outside 0..2 were already turned away above because their row count is 0, so the
    // default serves only layout 2.
    switch (layout) {
    case 0: return InputChoiceTableSix[row];
    case 1: return InputChoiceTableFive[row];
    default: return InputChoiceTableFour[row];
    }
}

int MusicRecordOfSource(int source) { return source >= 0 && source <= 3 ? source : -1; }

int SecondSourceFromValue(int value)
{
    return value >= 0 && value < InputChoiceCount ? value : InputChoiceOff;
}

int SourceForLayout(int layout, int source)
{
    // For example, layout 2 with source 5 gives 3, while layout 1 with source 4 stays 4.
    if (layout == 1 && (source == 5 || source == 6)) return 3;
    if (layout == 2 && source >= 4 && source <= 6) return 3;
    return source;
}

void OfferSecondSourceChoices(int layout, int source)
{
    if (InputSourceOffered(layout, source)) InputChoiceRecord.Available = SecondSourceChoices(layout, source);
}

int CheckSecondSource(int layout, int source, int second)
{
    // The choice is stored before the row is selected because SelectInputChoiceRow tests the
    // current choice against the new flags and turns it off when it is unavailable. The source is
    // the row index and the layout is the table index.
    InputChoiceRecord.CurrentChoice = SecondSourceFromValue(second);
    if (InputSourceOffered(layout, source)) {
        SelectInputChoiceRow(source, layout);
    } else if (InputChoiceRecord.Available[static_cast<std::size_t>(InputChoiceRecord.CurrentChoice)] == 0) {
        // A source the layout does not offer keeps the flags it had; the choice is checked by them.
        InputChoiceRecord.CurrentChoice = InputChoiceOff;
    }
    return InputChoiceRecord.CurrentChoice;
}
