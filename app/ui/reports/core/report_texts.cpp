// ReportStrings: the fixed texts of the five report languages, written out in the order en, it, fr, es, de.
#include "app/ui/reports/core/report_strings.h"

namespace pendrel {

std::string_view ReportStrings::in(const std::array<std::string_view, 5>& texts) const {
  return texts[static_cast<std::size_t>(language_)];
}

std::string_view ReportStrings::defaultTitle() const {
  return in({"Work report", "Report delle attività", "Rapport d’activité", "Informe de actividad", "Tätigkeitsbericht"});
}

std::string_view ReportStrings::period() const {
  return in({"Period", "Periodo", "Période", "Periodo", "Zeitraum"});
}

std::string_view ReportStrings::from() const {
  return in({"From", "Da", "De", "De", "Von"});
}

std::string_view ReportStrings::client() const {
  return in({"Client", "Cliente", "Client", "Cliente", "Kunde"});
}

std::string_view ReportStrings::projects() const {
  return in({"Projects", "Progetti", "Projets", "Proyectos", "Projekte"});
}

std::string_view ReportStrings::reference() const {
  return in({"Reference", "Riferimento", "Référence", "Referencia", "Referenz"});
}

std::string_view ReportStrings::note() const {
  return in({"Note", "Nota", "Remarque", "Nota", "Hinweis"});
}

std::string_view ReportStrings::summary() const {
  return in({"Summary", "Riepilogo", "Récapitulatif", "Resumen", "Übersicht"});
}

std::string_view ReportStrings::noEntries() const {
  return in({"No entries in this period.", "Nessuna voce in questo periodo.", "Aucune entrée sur cette période.", "No hay entradas en este periodo.", "Keine Einträge in diesem Zeitraum."});
}

std::string_view ReportStrings::sectionWork() const {
  return in({"Work", "Lavoro", "Travail", "Trabajo", "Arbeit"});
}

std::string_view ReportStrings::sectionYou() const {
  return in({"Work hours", "Ore di lavoro", "Heures de travail", "Horas de trabajo", "Arbeitsstunden"});
}

std::string_view ReportStrings::sectionAgents() const {
  return in({"AI agents", "Agenti IA", "Agents IA", "Agentes de IA", "KI-Agenten"});
}

std::string_view ReportStrings::sectionExpenses() const {
  return in({"Expenses", "Spese", "Dépenses", "Gastos", "Ausgaben"});
}

std::string_view ReportStrings::consultant() const {
  return in({"Consultant", "Consulente", "Consultant", "Consultor", "Berater"});
}

std::string_view ReportStrings::noTask() const {
  return in({"No task", "Nessuna attività", "Sans tâche", "Sin tarea", "Ohne Aufgabe"});
}

std::string_view ReportStrings::noDescription() const {
  return in({"No description", "Nessuna descrizione", "Sans description", "Sin descripción", "Ohne Beschreibung"});
}

std::string_view ReportStrings::agentSession() const {
  return in({"Agent session", "Sessione dell’agente", "Session de l’agent", "Sesión del agente", "Agentensitzung"});
}

std::string_view ReportStrings::subtotal() const {
  return in({"Subtotal", "Subtotale", "Sous-total", "Subtotal", "Zwischensumme"});
}

std::string_view ReportStrings::total() const {
  return in({"Total", "Totale", "Total", "Total", "Gesamt"});
}

std::string_view ReportStrings::columnDate() const {
  return in({"Date", "Data", "Date", "Fecha", "Datum"});
}

std::string_view ReportStrings::columnTime() const {
  return in({"Time", "Orario", "Horaire", "Horario", "Uhrzeit"});
}

std::string_view ReportStrings::columnStart() const {
  return in({"Start", "Inizio", "Début", "Inicio", "Beginn"});
}

std::string_view ReportStrings::columnEnd() const {
  return in({"End", "Fine", "Fin", "Fin", "Ende"});
}

std::string_view ReportStrings::columnDescription() const {
  return in({"Description", "Descrizione", "Description", "Descripción", "Beschreibung"});
}

std::string_view ReportStrings::columnWho() const {
  return in({"Who", "Chi", "Qui", "Quién", "Wer"});
}

std::string_view ReportStrings::columnModels() const {
  return in({"Models", "Modelli", "Modèles", "Modelos", "Modelle"});
}

std::string_view ReportStrings::columnTokens() const {
  return in({"Tokens", "Token", "Tokens", "Tokens", "Tokens"});
}

std::string_view ReportStrings::columnAPIValue() const {
  return in({"API value (USD)", "Valore API (USD)", "Valeur API (USD)", "Valor API (USD)", "API-Wert (USD)"});
}

std::string_view ReportStrings::columnHours() const {
  return in({"Hours", "Ore", "Heures", "Horas", "Stunden"});
}

std::string_view ReportStrings::columnRate() const {
  return in({"Rate", "Tariffa", "Taux", "Tarifa", "Satz"});
}

std::string_view ReportStrings::columnTimeAmount() const {
  return in({"Time", "Tempo", "Temps", "Tiempo", "Zeit"});
}

std::string_view ReportStrings::columnUsageAmount() const {
  return in({"Usage", "Utilizzo", "Usage", "Uso", "Nutzung"});
}

std::string_view ReportStrings::csvTimeAmount() const {
  return in({"Time amount", "Importo tempo", "Montant temps", "Importe tiempo", "Betrag Zeit"});
}

std::string_view ReportStrings::csvUsageAmount() const {
  return in({"Usage amount", "Importo utilizzo", "Montant usage", "Importe uso", "Betrag Nutzung"});
}

std::string_view ReportStrings::columnAmount() const {
  return in({"Amount", "Importo", "Montant", "Importe", "Betrag"});
}

std::string_view ReportStrings::columnSection() const {
  return in({"Section", "Sezione", "Section", "Sección", "Abschnitt"});
}

std::string_view ReportStrings::columnGroup() const {
  return in({"Group", "Gruppo", "Groupe", "Grupo", "Gruppe"});
}

std::string_view ReportStrings::columnCurrency() const {
  return in({"Currency", "Valuta", "Devise", "Moneda", "Währung"});
}

std::string_view ReportStrings::summaryTokens() const {
  return in({"Tokens used", "Token utilizzati", "Tokens utilisés", "Tokens utilizados", "Verwendete Tokens"});
}

std::string_view ReportStrings::monthlyCap() const {
  return in({"Monthly cap on agents", "Tetto mensile sugli agenti", "Plafond mensuel des agents", "Límite mensual de agentes", "Monatliche Obergrenze für Agenten"});
}

std::string_view ReportStrings::sectionTotal(ReportSectionKind kind) const {
  switch (kind) {
    case ReportSectionKind::work: return in({"Total work", "Totale lavoro", "Total travail", "Total trabajo", "Summe Arbeit"});
    case ReportSectionKind::you: return in({"Total work hours", "Totale ore di lavoro", "Total heures de travail", "Total horas de trabajo", "Summe Arbeitsstunden"});
    case ReportSectionKind::agents: return in({"Total AI agents", "Totale agenti IA", "Total agents IA", "Total agentes de IA", "Summe KI-Agenten"});
    case ReportSectionKind::expenses: return in({"Total expenses", "Totale spese", "Total dépenses", "Total gastos", "Summe Ausgaben"});
  }
  return {};
}

std::string_view ReportStrings::generatedTemplate() const {
  return in({"Generated on {date}", "Generato il {date}", "Généré le {date}", "Generado el {date}", "Erstellt am {date}"});
}

std::string_view ReportStrings::pageTemplate() const {
  return in({"Page {page} of {count}", "Pagina {page} di {count}", "Page {page} sur {count}", "Página {page} de {count}", "Seite {page} von {count}"});
}

std::string_view ReportStrings::continuationMark() const {
  return in({"(continued)", "(continua)", "(suite)", "(continuación)", "(Fortsetzung)"});
}

std::string_view ReportStrings::tokensWithoutPriceTemplate() const {
  return in({"{count} tokens have no API price and are not included in the API value.", "{count} token non hanno un prezzo API e sono esclusi dal valore API.", "{count} tokens n’ont pas de prix API et ne sont pas inclus dans la valeur API.", "{count} tokens no tienen precio de API y no se incluyen en el valor de API.", "{count} Tokens haben keinen API-Preis und sind im API-Wert nicht enthalten."});
}

std::string_view ReportStrings::missingHumanRateText() const {
  return in({"Some work hours have no hourly rate, so they are not priced.", "Alcune ore di lavoro non hanno una tariffa oraria, quindi non sono valorizzate.", "Certaines heures de travail n’ont pas de taux horaire et ne sont donc pas valorisées.", "Algunas horas de trabajo no tienen tarifa por hora, así que no tienen importe.", "Für einige Arbeitsstunden ist kein Stundensatz festgelegt, daher sind sie nicht berechnet."});
}

std::string_view ReportStrings::needsExchangeRateText() const {
  return in({"Agent usage is not priced because no USD exchange rate is set.", "L’uso degli agenti non è valorizzato perché manca il tasso di cambio del dollaro.", "L’utilisation des agents n’est pas valorisée, car aucun taux de change USD n’est défini.", "El uso de los agentes no tiene importe porque no hay un tipo de cambio del dólar definido.", "Die Agentennutzung ist nicht berechnet, da kein USD-Wechselkurs festgelegt ist."});
}

}  // namespace pendrel
