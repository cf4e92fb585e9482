-- The articles under the name the look-ups and the imports use; rows added here go to MA.

CREATE VIEW MA_PF AS
SELECT Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, Greutate_Neta, Pret_Unitar, Tara_Origine,
       PU_Materiale
FROM MA;

/*@view MA_PF
Cod_MA_PF = MA.Cod_MA_PF KEY
Denumire_RO = MA.Denumire_RO
Denumire_EN = MA.Denumire_EN
UM = MA.UM
Cod_Vamal = MA.Cod_Vamal
Greutate_Neta = MA.Greutate_Neta
Pret_Unitar = MA.Pret_Unitar
Tara_Origine = MA.Tara_Origine
PU_Materiale = MA.PU_Materiale
*/
