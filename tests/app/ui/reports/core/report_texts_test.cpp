// Every word of the five report languages, byte for byte, and the texts composed from them.
#include "app/ui/reports/core/report_strings.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Texts = std::array<std::string, 5>;
const std::vector<ReportLanguage> languages = allCases<ReportLanguage>();

TEST(ReportStringsTexts, EveryFixedTextInEveryLanguage) {
  const std::pair<std::string_view (ReportStrings::*)() const, Texts> cases[] = {
      {&ReportStrings::defaultTitle, {"Work report", "Report delle attività", "Rapport d’activité", "Informe de actividad", "Tätigkeitsbericht"}},
      {&ReportStrings::period, {"Period", "Periodo", "Période", "Periodo", "Zeitraum"}},
      {&ReportStrings::from, {"From", "Da", "De", "De", "Von"}},
      {&ReportStrings::client, {"Client", "Cliente", "Client", "Cliente", "Kunde"}},
      {&ReportStrings::projects, {"Projects", "Progetti", "Projets", "Proyectos", "Projekte"}},
      {&ReportStrings::reference, {"Reference", "Riferimento", "Référence", "Referencia", "Referenz"}},
      {&ReportStrings::note, {"Note", "Nota", "Remarque", "Nota", "Hinweis"}},
      {&ReportStrings::summary, {"Summary", "Riepilogo", "Récapitulatif", "Resumen", "Übersicht"}},
      {&ReportStrings::noEntries, {"No entries in this period.", "Nessuna voce in questo periodo.", "Aucune entrée sur cette période.", "No hay entradas en este periodo.", "Keine Einträge in diesem Zeitraum."}},
      {&ReportStrings::sectionWork, {"Work", "Lavoro", "Travail", "Trabajo", "Arbeit"}},
      {&ReportStrings::sectionYou, {"Work hours", "Ore di lavoro", "Heures de travail", "Horas de trabajo", "Arbeitsstunden"}},
      {&ReportStrings::sectionAgents, {"AI agents", "Agenti IA", "Agents IA", "Agentes de IA", "KI-Agenten"}},
      {&ReportStrings::sectionExpenses, {"Expenses", "Spese", "Dépenses", "Gastos", "Ausgaben"}},
      {&ReportStrings::consultant, {"Consultant", "Consulente", "Consultant", "Consultor", "Berater"}},
      {&ReportStrings::noTask, {"No task", "Nessuna attività", "Sans tâche", "Sin tarea", "Ohne Aufgabe"}},
      {&ReportStrings::noDescription, {"No description", "Nessuna descrizione", "Sans description", "Sin descripción", "Ohne Beschreibung"}},
      {&ReportStrings::agentSession, {"Agent session", "Sessione dell’agente", "Session de l’agent", "Sesión del agente", "Agentensitzung"}},
      {&ReportStrings::subtotal, {"Subtotal", "Subtotale", "Sous-total", "Subtotal", "Zwischensumme"}},
      {&ReportStrings::total, {"Total", "Totale", "Total", "Total", "Gesamt"}},
      {&ReportStrings::columnDate, {"Date", "Data", "Date", "Fecha", "Datum"}},
      {&ReportStrings::columnTime, {"Time", "Orario", "Horaire", "Horario", "Uhrzeit"}},
      {&ReportStrings::columnStart, {"Start", "Inizio", "Début", "Inicio", "Beginn"}},
      {&ReportStrings::columnEnd, {"End", "Fine", "Fin", "Fin", "Ende"}},
      {&ReportStrings::columnDescription, {"Description", "Descrizione", "Description", "Descripción", "Beschreibung"}},
      {&ReportStrings::columnWho, {"Who", "Chi", "Qui", "Quién", "Wer"}},
      {&ReportStrings::columnModels, {"Models", "Modelli", "Modèles", "Modelos", "Modelle"}},
      {&ReportStrings::columnTokens, {"Tokens", "Token", "Tokens", "Tokens", "Tokens"}},
      {&ReportStrings::columnAPIValue, {"API value (USD)", "Valore API (USD)", "Valeur API (USD)", "Valor API (USD)", "API-Wert (USD)"}},
      {&ReportStrings::columnHours, {"Hours", "Ore", "Heures", "Horas", "Stunden"}},
      {&ReportStrings::columnRate, {"Rate", "Tariffa", "Taux", "Tarifa", "Satz"}},
      {&ReportStrings::columnTimeAmount, {"Time", "Tempo", "Temps", "Tiempo", "Zeit"}},
      {&ReportStrings::columnUsageAmount, {"Usage", "Utilizzo", "Usage", "Uso", "Nutzung"}},
      {&ReportStrings::csvTimeAmount, {"Time amount", "Importo tempo", "Montant temps", "Importe tiempo", "Betrag Zeit"}},
      {&ReportStrings::csvUsageAmount, {"Usage amount", "Importo utilizzo", "Montant usage", "Importe uso", "Betrag Nutzung"}},
      {&ReportStrings::columnAmount, {"Amount", "Importo", "Montant", "Importe", "Betrag"}},
      {&ReportStrings::columnSection, {"Section", "Sezione", "Section", "Sección", "Abschnitt"}},
      {&ReportStrings::columnGroup, {"Group", "Gruppo", "Groupe", "Grupo", "Gruppe"}},
      {&ReportStrings::columnCurrency, {"Currency", "Valuta", "Devise", "Moneda", "Währung"}},
      {&ReportStrings::summaryTokens, {"Tokens used", "Token utilizzati", "Tokens utilisés", "Tokens utilizados", "Verwendete Tokens"}},
      {&ReportStrings::monthlyCap, {"Monthly cap on agents", "Tetto mensile sugli agenti", "Plafond mensuel des agents", "Límite mensual de agentes", "Monatliche Obergrenze für Agenten"}},
      {&ReportStrings::agents, {"AI agents", "Agenti IA", "Agents IA", "Agentes de IA", "KI-Agenten"}},
  };
  for (std::size_t language = 0; language < languages.size(); ++language) {
    const ReportStrings strings(languages[language]);
    for (const auto& [member, texts] : cases) EXPECT_EQ((strings.*member)(), texts[language]) << texts[0];
  }
}

TEST(ReportStringsTexts, SectionTotalsWarningsAndTemplates) {
  const Texts work = {"Total work", "Totale lavoro", "Total travail", "Total trabajo", "Summe Arbeit"};
  const Texts you = {"Total work hours", "Totale ore di lavoro", "Total heures de travail", "Total horas de trabajo", "Summe Arbeitsstunden"};
  const Texts agents = {"Total AI agents", "Totale agenti IA", "Total agents IA", "Total agentes de IA", "Summe KI-Agenten"};
  const Texts expenses = {"Total expenses", "Totale spese", "Total dépenses", "Total gastos", "Summe Ausgaben"};
  const Texts tokens = {"{count} tokens have no API price and are not included in the API value.", "{count} token non hanno un prezzo API e sono esclusi dal valore API.", "{count} tokens n’ont pas de prix API et ne sont pas inclus dans la valeur API.", "{count} tokens no tienen precio de API y no se incluyen en el valor de API.", "{count} Tokens haben keinen API-Preis und sind im API-Wert nicht enthalten."};
  const Texts rate = {"Some work hours have no hourly rate, so they are not priced.", "Alcune ore di lavoro non hanno una tariffa oraria, quindi non sono valorizzate.", "Certaines heures de travail n’ont pas de taux horaire et ne sont donc pas valorisées.", "Algunas horas de trabajo no tienen tarifa por hora, así que no tienen importe.", "Für einige Arbeitsstunden ist kein Stundensatz festgelegt, daher sind sie nicht berechnet."};
  const Texts exchange = {"Agent usage is not priced because no USD exchange rate is set.", "L’uso degli agenti non è valorizzato perché manca il tasso di cambio del dollaro.", "L’utilisation des agents n’est pas valorisée, car aucun taux de change USD n’est défini.", "El uso de los agentes no tiene importe porque no hay un tipo de cambio del dólar definido.", "Die Agentennutzung ist nicht berechnet, da kein USD-Wechselkurs festgelegt ist."};
  const Texts page = {"Page {page} of {count}", "Pagina {page} di {count}", "Page {page} sur {count}", "Página {page} de {count}", "Seite {page} von {count}"};
  const Texts continued = {"(continued)", "(continua)", "(suite)", "(continuación)", "(Fortsetzung)"};
  const Texts grouped = {"12,345", "12.345", "12\u202F345", "12.345", "12.345"};
  for (std::size_t language = 0; language < languages.size(); ++language) {
    const ReportStrings strings(languages[language]);
    EXPECT_EQ(strings.sectionTotal(ReportSectionKind::work), work[language]);
    EXPECT_EQ(strings.sectionTotal(ReportSectionKind::you), you[language]);
    EXPECT_EQ(strings.sectionTotal(ReportSectionKind::agents), agents[language]);
    EXPECT_EQ(strings.sectionTotal(ReportSectionKind::expenses), expenses[language]);
    std::string count = tokens[language];
    count.replace(count.find("{count}"), 7, grouped[language]);
    EXPECT_EQ(strings.warning(ReportWarnings::TokensWithoutPrice{12345}), count);
    EXPECT_EQ(strings.warning(ReportWarnings::MissingHumanRate{}), rate[language]);
    EXPECT_EQ(strings.warning(ReportWarnings::NeedsExchangeRate{}), exchange[language]);
    std::string label = page[language];
    label.replace(label.find("{page}"), 6, "12345");
    label.replace(label.find("{count}"), 7, "12346");
    EXPECT_EQ(strings.pageLabel(12345, 12346), label);
    EXPECT_EQ(strings.continued("Web"), "Web " + continued[language]);
  }
}

}  // namespace
}  // namespace pendrel
