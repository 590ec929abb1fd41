#pragma once

#include <QString>
#include <QStringView>

// Text from outside the window (the tool's output, a setting's name or value, a path, a model's
// name) as it stands inside one of the window's own sentences. It is set apart as a first-strong
// isolate, so that whatever direction its letters take, the words around it keep their order;
// each C0 control and DEL shows as its control picture, and a line or paragraph break as the
// picture of a new line, so the sentence stays one line that says what the text held. The text's
// own embeddings, overrides and isolates are left out: one of them unbalanced would reach past
// the isolate's end (a stray pop closes the isolate early, an initiator with no pop takes in the
// words that follow), and kept balanced they would only draw the text in another order than it
// has. An empty text gives an empty one, so a sentence with nothing to name reads as before.
QString Isolated(QStringView text);
