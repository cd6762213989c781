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
    if (layout == 1 && (source == 5 || source == 6)) return 3;
    if (layout == 2 && source >= 4 && source <= 6) return 3;
    return source;
}

int CheckSecondSource(int layout, int source, int second)
{
    if (InputSourceOffered(layout, source)) InputChoiceRecord.Available = SecondSourceChoices(layout, source);
    int kept = SecondSourceFromValue(second);
    if (InputChoiceRecord.Available[static_cast<std::size_t>(kept)] == 0) kept = InputChoiceOff;
    InputChoiceRecord.CurrentChoice = kept;
    return kept;
}
