# Reference analyses of the manual's model recipes, computed by R from the example
# tables in data/exemplos. Every recipe's rows are the sources the manual's model
# prints, in its order; each source's F is its mean square over the mean square of
# the error the recipe tests it against (the first error line below it).
#
#   Rscript tests/data/manual_recipes/recipes.R
#
# writes expected.tsv (read by tests/manual/recipes_match_r.py) beside this script and
# prints R's own tables, kept in r_output.txt.
options(digits = 12, width = 100)
file_arg <- grep("^--file=", commandArgs(trailingOnly = FALSE), value = TRUE)
here <- dirname(normalizePath(sub("^--file=", "", file_arg)))
root <- normalizePath(file.path(here, "..", "..", ".."))

table_of <- function(name, factors) {
  d <- read.table(file.path(root, "data", "exemplos", name), sep = ";", header = TRUE,
                  na.strings = "", stringsAsFactors = FALSE, encoding = "UTF-8")
  for (f in factors) d[[f]] <- factor(d[[f]])
  d
}

# Rows of an aov fit with Error() strata, addressed as "stratum|term".
strata_rows <- function(fit) {
  s <- summary(fit)
  out <- list()
  for (st in names(s)) {
    tb <- s[[st]][[1]]
    terms <- trimws(rownames(tb))
    for (i in seq_along(terms)) out[[paste(sub("^Error: ", "", st), terms[i], sep = "|")]] <-
      c(tb$Df[i], tb$`Sum Sq`[i])
  }
  out
}

# Rows of a sequential (type I) anova of an lm fit, addressed by term.
lm_rows <- function(fit) {
  tb <- anova(fit)
  out <- list()
  terms <- trimws(rownames(tb))
  for (i in seq_along(terms)) out[[terms[i]]] <- c(tb$Df[i], tb$`Sum Sq`[i])
  out
}

expected <- data.frame()
# lines: list of c(label printed by the program, key into rows, error label or NA)
add <- function(key, rows, lines, table_index = 1) {
  lab <- sapply(lines, `[`, 1)
  df <- sapply(lines, function(s) rows[[s[2]]][1])
  ss <- sapply(lines, function(s) rows[[s[2]]][2])
  if (any(is.na(df))) stop(paste("missing row in", key))
  ms <- ss / df
  err <- sapply(lines, `[`, 3)
  e <- match(err, lab)
  f <- ifelse(is.na(err), NA, ms / ms[e])
  p <- ifelse(is.na(err), NA, pf(f, df, df[e], lower.tail = FALSE))
  out <- data.frame(key = key, table = table_index, label = lab, df = df, ss = ss, ms = ms, f = f,
                    p = p)
  cat("\n==", key, "( table", table_index, ")\n")
  print(out[, -1], row.names = FALSE)
  expected <<- rbind(expected, out)
}
r <- function(label, row, err = NA) c(label, row, err)
show <- function(title, x) { cat("\n#", title, "\n"); print(x) }

# Completely randomised: counts of caterpillars, untransformed and sqrt(Y + 0.5).
d <- table_of("dic_contagens.csv", "trat")
fit <- lm(lagartas ~ trat, d); show("dic_contagens", anova(fit))
add("dic_contagens.csv|trat|lagartas", lm_rows(fit),
    list(r("trat", "trat", "erro"), r("erro", "Residuals")))
d$raiz <- sqrt(d$lagartas + 0.5)
fit <- lm(raiz ~ trat, d); show("dic_contagens sqrt(y+0.5)", anova(fit))
add("dic_contagens.csv|trat|lagartas:2", lm_rows(fit),
    list(r("trat", "trat", "erro"), r("erro", "Residuals")), 2)

d <- table_of("dic_cultivares.csv", "cultivar")
fit <- lm(producao ~ cultivar, d); show("dic_cultivares", anova(fit))
add("dic_cultivares.csv|cultivar|producao", lm_rows(fit),
    list(r("cultivar", "cultivar", "erro"), r("erro", "Residuals")))

# Randomised blocks.
d <- table_of("dbc_doses.csv", c("bloco", "dose"))
fit <- lm(altura ~ bloco + dose, d); show("dbc_doses", anova(fit))
add("dbc_doses.csv|bloco;dose|altura", lm_rows(fit),
    list(r("bloco", "bloco", "erro"), r("dose", "dose", "erro"), r("erro", "Residuals")))

# Factorial in blocks.
d <- table_of("fatorial_3x4_blocos.csv", c("bloco", "adubo", "espacamento"))
fit <- lm(peso ~ bloco + adubo * espacamento, d); show("fatorial_3x4_blocos", anova(fit))
add("fatorial_3x4_blocos.csv|bloco;adubo;espacamento;adubo*espacamento|peso", lm_rows(fit),
    list(r("bloco", "bloco", "erro"), r("adubo", "adubo", "erro"),
         r("espacamento", "espacamento", "erro"),
         r("adubo*espacamento", "adubo:espacamento", "erro"), r("erro", "Residuals")))

# Triple factorial in blocks: main effects, the three double interactions, the triple.
d <- table_of("fatorial_triplo_blocos.csv", c("bloco", "calcario", "cultivar", "adubo"))
fit <- lm(producao ~ bloco + calcario * cultivar * adubo, d); show("fatorial_triplo_blocos", anova(fit))
add(paste0("fatorial_triplo_blocos.csv|bloco;calcario;cultivar;adubo;calcario*cultivar;",
           "calcario*adubo;cultivar*adubo;calcario*cultivar*adubo|producao"), lm_rows(fit),
    list(r("bloco", "bloco", "erro"), r("calcario", "calcario", "erro"),
         r("cultivar", "cultivar", "erro"), r("adubo", "adubo", "erro"),
         r("calcario*cultivar", "calcario:cultivar", "erro"),
         r("calcario*adubo", "calcario:adubo", "erro"),
         r("cultivar*adubo", "cultivar:adubo", "erro"),
         r("calcario*cultivar*ad", "calcario:cultivar:adubo", "erro"), r("erro", "Residuals")))

# Split plot in blocks: irrigation on the plots, cultivar on the subplots.
d <- table_of("parcelas_subdivididas.csv", c("bloco", "irrigacao", "cultivar"))
fit <- aov(massa ~ irrigacao * cultivar + Error(bloco / irrigacao), d)
show("parcelas_subdivididas", summary(fit))
rows <- strata_rows(fit)
add("parcelas_subdivididas.csv|irrigacao;bloco;erro=bloco*irrigacao;cultivar;irrigacao*cultivar|massa",
    rows,
    list(r("irrigacao", "bloco:irrigacao|irrigacao", "erro 1"),
         r("bloco", "bloco|Residuals", "erro 1"),
         r("erro 1", "bloco:irrigacao|Residuals"),
         r("cultivar", "Within|cultivar", "erro 2"),
         r("irrigacao*cultivar", "Within|irrigacao:cultivar", "erro 2"),
         r("erro 2", "Within|Residuals")))

# Split plot in a completely randomised design (the plans' recipe A, erro=Rep(A), B, A*B),
# with the blocks of the same table taken as repetitions of each irrigation.
fit <- aov(massa ~ irrigacao * cultivar + Error(irrigacao:bloco), d)
show("parcelas_subdivididas as a CRD", summary(fit))
rows <- strata_rows(fit)
add("parcelas_subdivididas.csv|irrigacao;erro=bloco(irrigacao);cultivar;irrigacao*cultivar|massa",
    rows,
    list(r("irrigacao", "irrigacao:bloco|irrigacao", "erro 1"),
         r("erro 1", "irrigacao:bloco|Residuals"),
         r("cultivar", "Within|cultivar", "erro 2"),
         r("irrigacao*cultivar", "Within|irrigacao:cultivar", "erro 2"),
         r("erro 2", "Within|Residuals")))

# Two factors on the main plots, identified by the plot column within each block.
d <- table_of("parcelas_2fatores_blocos.csv", c("bloco", "parcela", "preparo", "calagem", "cultivar"))
fit <- aov(producao ~ preparo * calagem * cultivar + Error(bloco / parcela), d)
show("parcelas_2fatores_blocos", summary(fit))
rows <- strata_rows(fit)
add(paste0("parcelas_2fatores_blocos.csv|bloco;preparo;calagem;preparo*calagem;erro=parcela(bloco);",
           "cultivar;preparo*cultivar;calagem*cultivar;preparo*calagem*cultivar|producao"),
    rows,
    list(r("bloco", "bloco|Residuals", "erro 1"),
         r("preparo", "bloco:parcela|preparo", "erro 1"),
         r("calagem", "bloco:parcela|calagem", "erro 1"),
         r("preparo*calagem", "bloco:parcela|preparo:calagem", "erro 1"),
         r("erro 1", "bloco:parcela|Residuals"),
         r("cultivar", "Within|cultivar", "erro 2"),
         r("preparo*cultivar", "Within|preparo:cultivar", "erro 2"),
         r("calagem*cultivar", "Within|calagem:cultivar", "erro 2"),
         r("preparo*calagem*cult", "Within|preparo:calagem:cultivar", "erro 2"),
         r("erro 2", "Within|Residuals")))

# Split-split plot: manejo on the plots, cultivar on the subplots, epoca on the sub-subplots.
d <- table_of("parcelas_subsubdivididas.csv", c("bloco", "manejo", "cultivar", "epoca"))
fit <- aov(teor ~ manejo * cultivar * epoca + Error(bloco / manejo / cultivar), d)
show("parcelas_subsubdivididas", summary(fit))
rows <- strata_rows(fit)
add(paste0("parcelas_subsubdivididas.csv|manejo;bloco;erro=bloco*manejo;cultivar;manejo*cultivar;",
           "erro=bloco*cultivar(manejo);epoca;manejo*epoca;cultivar*epoca;manejo*cultivar*epoca|teor"),
    rows,
    list(r("manejo", "bloco:manejo|manejo", "erro 1"),
         r("bloco", "bloco|Residuals", "erro 1"),
         r("erro 1", "bloco:manejo|Residuals"),
         r("cultivar", "bloco:manejo:cultivar|cultivar", "erro 2"),
         r("manejo*cultivar", "bloco:manejo:cultivar|manejo:cultivar", "erro 2"),
         r("erro 2", "bloco:manejo:cultivar|Residuals"),
         r("epoca", "Within|epoca", "erro 3"),
         r("manejo*epoca", "Within|manejo:epoca", "erro 3"),
         r("cultivar*epoca", "Within|cultivar:epoca", "erro 3"),
         r("manejo*cultivar*epoc", "Within|manejo:cultivar:epoca", "erro 3"),
         r("erro 3", "Within|Residuals")))

# Latin square.
d <- table_of("quadrado_latino.csv", c("linha", "coluna", "trat"))
fit <- lm(producao ~ linha + coluna + trat, d); show("quadrado_latino", anova(fit))
add("quadrado_latino.csv|linha;coluna;trat|producao", lm_rows(fit),
    list(r("linha", "linha", "erro"), r("coluna", "coluna", "erro"), r("trat", "trat", "erro"),
         r("erro", "Residuals")))

# Strip plot: preparo in rows, cultivar in columns across each block.
d <- table_of("faixas.csv", c("bloco", "preparo", "cultivar"))
fit <- aov(producao ~ preparo * cultivar + Error(bloco + bloco:preparo + bloco:cultivar), d)
show("faixas", summary(fit))
rows <- strata_rows(fit)
add("faixas.csv|bloco;preparo;erro=bloco*preparo;cultivar;erro=bloco*cultivar;preparo*cultivar|producao",
    rows,
    list(r("bloco", "bloco|Residuals", "erro 1"),
         r("preparo", "bloco:preparo|preparo", "erro 1"),
         r("erro 1", "bloco:preparo|Residuals"),
         r("cultivar", "bloco:cultivar|cultivar", "erro 2"),
         r("erro 2", "bloco:cultivar|Residuals"),
         r("preparo*cultivar", "Within|preparo:cultivar", "erro 3"),
         r("erro 3", "Within|Residuals")))

# Nested factors (unequal numbers of samples per farm): farm as a source, then as an error.
d <- table_of("aninhado_fazendas.csv", c("regiao", "fazenda"))
fit <- lm(ph_teor ~ regiao + regiao:fazenda, d); show("aninhado_fazendas", anova(fit))
rows <- lm_rows(fit)
add("aninhado_fazendas.csv|regiao;fazenda(regiao)|ph_teor", rows,
    list(r("regiao", "regiao", "erro"), r("fazenda(regiao)", "regiao:fazenda", "erro"),
         r("erro", "Residuals")))
fit <- aov(ph_teor ~ regiao + Error(regiao:fazenda), d)
show("aninhado_fazendas, farms as the error of regions", summary(fit))
rows <- strata_rows(fit)
add("aninhado_fazendas.csv|regiao;erro=fazenda(regiao)|ph_teor", rows,
    list(r("regiao", "regiao:fazenda|regiao", "erro 1"),
         r("erro 1", "regiao:fazenda|Residuals"), r("erro 2", "Within|Residuals")))

# Unbalanced factorial: sequential sums in both orders.
d <- table_of("fatorial_desbalanceado.csv", c("fungicida", "cultivar"))
fit <- lm(severidade ~ fungicida * cultivar, d); show("fatorial_desbalanceado", anova(fit))
add("fatorial_desbalanceado.csv|fungicida;cultivar;fungicida*cultivar|severidade", lm_rows(fit),
    list(r("fungicida", "fungicida", "erro"), r("cultivar", "cultivar", "erro"),
         r("fungicida*cultivar", "fungicida:cultivar", "erro"), r("erro", "Residuals")))
fit <- lm(severidade ~ cultivar * fungicida, d); show("fatorial_desbalanceado, other order", anova(fit))
add("fatorial_desbalanceado.csv|cultivar;fungicida;fungicida*cultivar|severidade", lm_rows(fit),
    list(r("cultivar", "cultivar", "erro"), r("fungicida", "fungicida", "erro"),
         r("fungicida*cultivar", "cultivar:fungicida", "erro"), r("erro", "Residuals")))

# Blocks with missing plots.
d <- table_of("dbc_parcelas_perdidas.csv", c("bloco", "trat"))
fit <- lm(producao ~ bloco + trat, d); show("dbc_parcelas_perdidas", anova(fit))
add("dbc_parcelas_perdidas.csv|bloco;trat|producao", lm_rows(fit),
    list(r("bloco", "bloco", "erro"), r("trat", "trat", "erro"), r("erro", "Residuals")))

# Analysis of covariance: each line after the covariate and the lines above it; the
# covariate's own row after every line.
d <- table_of("dbc_covariavel.csv", c("bloco", "variedade"))
fit <- lm(producao ~ bloco + variedade, d); show("dbc_covariavel without the covariate", anova(fit))
add("dbc_covariavel.csv|bloco;variedade|producao", lm_rows(fit),
    list(r("bloco", "bloco", "erro"), r("variedade", "variedade", "erro"), r("erro", "Residuals")))
first <- lm(producao ~ estande + bloco + variedade, d); show("dbc_covariavel", anova(first))
last <- lm(producao ~ bloco + variedade + estande, d)
show("dbc_covariavel, the covariate last", anova(last))
rows <- lm_rows(first)
rows[["estande"]] <- lm_rows(last)[["estande"]]
add("dbc_covariavel.csv|bloco;variedade|producao|--covariate estande --test variedade:tukey --letters conventional",
    rows, list(r("bloco", "bloco", "erro"), r("variedade", "variedade", "erro"),
               r("estande", "estande", "erro"), r("erro", "Residuals")))

# A group of experiments: each site's own table, then the combined analysis with the
# sites against the blocks within them and the cultivars against their interaction with
# the sites (significant at 5 %).
d <- table_of("grupo_experimentos.csv", c("local", "bloco", "cultivar"))
fit <- lm(producao ~ bloco + cultivar, d); show("grupo_experimentos, sites ignored", anova(fit))
add("grupo_experimentos.csv|bloco;cultivar|producao", lm_rows(fit),
    list(r("bloco", "bloco", "erro"), r("cultivar", "cultivar", "erro"), r("erro", "Residuals")))
key <- "grupo_experimentos.csv|bloco;cultivar|producao|--experiment local --within bloco --test cultivar:tukey"
for (i in seq_along(levels(d$local))) {
  fit <- lm(producao ~ bloco + cultivar, d[d$local == levels(d$local)[i], ])
  show(paste("grupo_experimentos,", levels(d$local)[i]), anova(fit))
  add(key, lm_rows(fit), list(r("bloco", "bloco", "erro"), r("cultivar", "cultivar", "erro"),
                              r("erro", "Residuals")), i)
}
fit <- lm(producao ~ local + local:bloco + cultivar + local:cultivar, d)
show("grupo_experimentos, combined", anova(fit))
add(key, lm_rows(fit),
    list(r("local", "local", "bloco(local)"), r("bloco(local)", "local:bloco", "erro"),
         r("cultivar", "cultivar", "local*cultivar"), r("local*cultivar", "local:cultivar", "erro"),
         r("erro", "Residuals")), 4)

# A balanced 3x3 lattice: replicates, blocks within them, treatments adjusted for both.
d <- table_of("latice_3x3.csv", c("repeticao", "bloco", "tratamento"))
fit <- lm(terms(producao ~ repeticao + repeticao:bloco + tratamento, keep.order = TRUE), d)
show("latice_3x3", anova(fit))
add("latice_3x3.csv|repeticao;bloco(repeticao);tratamento|producao", lm_rows(fit),
    list(r("repeticao", "repeticao", "erro"), r("bloco(repeticao)", "repeticao:bloco", "erro"),
         r("tratamento", "tratamento", "erro"), r("erro", "Residuals")))

# The tables the post-analyses add, keyed by the whole command: rows built from sums of
# squares that R computes by the textbook formulas.
rows_of <- function(labels, df, ss) {
  out <- list()
  for (i in seq_along(labels)) out[[labels[i]]] <- c(df[i], ss[i])
  out
}
between <- function(y, g) {  # sum of squares between the levels of g
  m <- tapply(y, g, mean); n <- tapply(y, g, length)
  sum(n * (m - mean(y))^2)
}

# Splitting in the split plot: cultivar within each irrigation, against the subplot error.
d <- table_of("parcelas_subdivididas.csv", c("bloco", "irrigacao", "cultivar"))
fit <- aov(massa ~ irrigacao * cultivar + Error(bloco / irrigacao), d)
within_ms <- summary(fit)[["Error: Within"]][[1]]
eb <- within_ms["Residuals", ]
ss <- sapply(levels(d$irrigacao), function(l) between(d$massa[d$irrigacao == l], d$cultivar[d$irrigacao == l]))
labels <- paste("cultivar", paste0("/", seq_along(ss)))
add(paste0("parcelas_subdivididas.csv|irrigacao;bloco;erro=bloco*irrigacao;cultivar;irrigacao*cultivar|massa|",
           "--test irrigacao*cultivar:tukey:0.05:cultivar"),
    rows_of(c(labels, "Erro"), c(rep(1, 3), eb$Df), c(ss, eb$`Sum Sq`)),
    c(lapply(labels, function(l) r(l, l, "Erro")), list(r("Erro", "Erro"))), 2)

# Irrigation within each cultivar, against the complex variance (QMEa + QMEb) / 2 with
# Satterthwaite's degrees of freedom, rounded.
ea <- summary(fit)[["Error: bloco:irrigacao"]][[1]]["Residuals", ]
qa <- ea$`Sum Sq` / ea$Df; qb <- eb$`Sum Sq` / eb$Df
vc <- (qa + 1 * qb) / 2
nu <- round((qa + qb)^2 / (qa^2 / ea$Df + qb^2 / eb$Df))
cat("\n# complex variance", vc, "on", nu, "degrees of freedom\n")
ss <- sapply(levels(d$cultivar), function(l) between(d$massa[d$cultivar == l], d$irrigacao[d$cultivar == l]))
labels <- paste("irrigacao", paste0("/", seq_along(ss)))
add(paste0("parcelas_subdivididas.csv|irrigacao;bloco;erro=bloco*irrigacao;cultivar;irrigacao*cultivar|massa|",
           "--test irrigacao*cultivar:tukey:0.05:irrigacao --complex-variance irrigacao*cultivar:1:1,2,1,2"),
    rows_of(c(labels, "Erro"), c(rep(2, 2), nu), c(ss, vc * nu)),
    c(lapply(labels, function(l) r(l, l, "Erro")), list(r("Erro", "Erro"))), 2)

# Contrasts: SS = (sum c_i mean_i)^2 / sum(c_i^2 / n_i), against the residual.
contrast_table <- function(key, d, y, g, coefs) {
  m <- tapply(y, g, mean); n <- tapply(y, g, length)
  fit <- lm(y ~ g)
  ss <- sapply(coefs, function(cc) sum(cc * m)^2 / sum(cc^2 / n))
  labels <- paste("Contraste", seq_along(coefs))
  add(key, rows_of(c(labels, "Erro"), c(rep(1, length(coefs)), df.residual(fit)),
                   c(ss, deviance(fit))),
      c(lapply(labels, function(l) r(l, l, "Erro")), list(r("Erro", "Erro"))), 2)
}
d <- table_of("dic_contagens.csv", "trat")
cat("\n# levels of trat:", levels(d$trat), "\n")
contrast_table("dic_contagens.csv|trat|lagartas|--test trat:contrasts --contrast trat:1,1,1,1,-4 --contrast trat:1,1,-1,-1,0 --contrast trat:0,0,1,-1,0",
               d, d$lagartas, d$trat, list(c(1, 1, 1, 1, -4), c(1, 1, -1, -1, 0), c(0, 0, 1, -1, 0)))
contrast_table("dic_contagens.csv|trat|lagartas|--test trat:contrasts --contrast trat:1,0,0,0,-1 --contrast trat:0,1,0,0,-1 --contrast trat:0,0,1,0,-1 --contrast trat:0,0,0,1,-1",
               d, d$lagartas, d$trat, list(c(1, 0, 0, 0, -1), c(0, 1, 0, 0, -1), c(0, 0, 1, 0, -1), c(0, 0, 0, 1, -1)))

# Regression on the dose levels: linear, quadratic over linear, lack of fit, in blocks.
d <- table_of("dbc_doses.csv", "bloco")
d$fdose <- factor(d$dose)
fit <- lm(altura ~ bloco + dose + I(dose^2) + fdose, d); show("dbc_doses regression", anova(fit))
rows <- lm_rows(fit)
add("dbc_doses.csv|bloco;dose|altura|--test dose:regression --regression dose:X,X^2",
    list(b1 = rows[["dose"]], b2 = rows[["I(dose^2)"]], Desvio = rows[["fdose"]],
         Erro = rows[["Residuals"]]),
    list(r("b1", "b1", "Erro"), r("b2", "b2", "Erro"), r("Desvio", "Desvio", "Erro"),
         r("Erro", "Erro")), 2)

for (col in c("ss", "ms", "f", "p")) expected[[col]] <- ifelse(is.na(expected[[col]]), "",
                                                          sprintf("%.15g", expected[[col]]))
write.table(expected, file.path(here, "expected.tsv"), sep = "\t", quote = FALSE,
            row.names = FALSE, na = "")
